target_sources(game PRIVATE
  screens/UIView.cpp
  screens/DummyView.cpp
  screens/UIViewSettings.cpp
  screens/UIViewController.cpp)
target_sources(game PRIVATE
  screens/StartView.cpp
  screens/StartViewSimple.cpp
  screens/WinView.cpp
  screens/CoinBar.cpp
  screens/CoinAnimator.cpp
  screens/RewardWheel.cpp
  screens/ScreenFit.cpp
  screens/LevelBar.cpp
  screens/LevelProgressBar.cpp
  screens/StartTouchArea.cpp
  screens/ProgressBar.cpp
  screens/LevelView.cpp
  screens/ShopButton.cpp
  screens/SkinButton.cpp
  screens/ColorButton.cpp
  screens/ShopView.cpp
  screens/ImageWobble.cpp
  screens/OneTimeOfferView.cpp
  screens/SkinProgressBar.cpp
  screens/NewVehicleView.cpp
  screens/CharacterPreviewCameraSetup.cpp)
target_sources(game PRIVATE
  screens/RarePopupView.cpp
  screens/ReviewView.cpp
  screens/Spinner.cpp
  screens/VideoTestView.cpp)
target_sources(game PRIVATE
  screens/TutorialHand.cpp
  screens/TutorialHandAnimationDatabase.cpp
  screens/TutorialHandAnimationInfos.cpp)
target_sources(game PRIVATE
  screens/ImageRotator.cpp)
