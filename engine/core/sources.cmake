target_sources(engine PRIVATE
  core/Object.cpp core/MathUtil.cpp core/Log.cpp core/Random.cpp core/Time.cpp
  core/Task.cpp core/TaskScheduler.cpp core/Component.cpp core/Transform.cpp core/SceneObject.cpp
  core/Engine.cpp core/Reflect.cpp core/Template.cpp core/SceneManager.cpp core/ProjectSettings.cpp)
