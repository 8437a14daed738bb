target_sources(engine PRIVATE anim/AnimationCurve.cpp anim/AnimationClip.cpp anim/AnimatorController.cpp anim/Animator.cpp)
