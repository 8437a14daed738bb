target_sources(engine PRIVATE
  physics/Collider.cpp physics/ColliderBody.cpp physics/BoxCollider.cpp physics/SphereCollider.cpp
  physics/CapsuleCollider.cpp physics/CharacterController.cpp physics/Rigidbody.cpp physics/Collision.cpp
  physics/ContactTracker.cpp physics/PhysicsWorld.cpp physics/PhysicsWorldQueries.cpp physics/Physics.cpp
  physics/BoxSeparation.cpp physics/CapsuleSweep.cpp physics/CapsuleBoxAlgorithm.cpp
  physics/SteadyPairAlgorithm.cpp physics/PhysicsWorldLayers.cpp)
target_include_directories(engine PUBLIC ${BULLET_INCLUDE_DIRS})
target_link_libraries(engine PUBLIC ${BULLET_LIBRARIES})
