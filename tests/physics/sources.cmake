target_sources(kitrace_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/physics/PhysicsTestContext.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/physics/CharacterControllerTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/ContactTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/QueryTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/RigidbodyTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/ComponentFieldsTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/CapsuleSweepTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/CapsuleBoxAlgorithmTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/SteadyPairAlgorithmTest.cpp)
target_sources(kitrace_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/physics/BoxSeparationTest.cpp)
