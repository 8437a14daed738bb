target_sources(engine PRIVATE anim/AnimationCurve.cpp)
