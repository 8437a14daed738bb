# Scripts under tools/, run as their users run them.
add_test(NAME Tools.PlaytestRefusesADisplayInUse
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/PlaytestDisplayTest.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(Tools.PlaytestRefusesADisplayInUse PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
add_test(NAME Tools.ConsoleTakesMouseAndKeysWithoutAWindowManager
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/ConsoleInputTest.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(Tools.ConsoleTakesMouseAndKeysWithoutAWindowManager PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
