target_sources(engine PRIVATE
  ui/Button.cpp
  ui/Canvas.cpp
  ui/CanvasGroup.cpp
  ui/ContentSizeFitter.cpp
  ui/DataErrorScreen.cpp
  ui/DebugConsole.cpp
  ui/EventSystem.cpp
  ui/FontLibrary.cpp
  ui/Graphic.cpp
  ui/GridLayoutGroup.cpp
  ui/HorizontalLayoutGroup.cpp
  ui/HorizontalOrVerticalLayoutGroup.cpp
  ui/ImGuiLayer.cpp
  ui/Image.cpp
  ui/InputField.cpp
  ui/LayoutElement.cpp
  ui/LayoutGroup.cpp
  ui/Mask.cpp
  ui/PointerDispatcher.cpp
  ui/RectTransform.cpp
  ui/RichText.cpp
  ui/SafeArea.cpp
  ui/ScrollRect.cpp
  ui/Selectable.cpp
  ui/Slider.cpp
  ui/Sprite.cpp
  ui/SpriteLibrary.cpp
  ui/Text.cpp
  ui/TextAnchor.cpp
  ui/Toggle.cpp
  ui/UiLayoutPass.cpp
  ui/UiPainter.cpp
  ui/UiSystem.cpp
  ui/VerticalLayoutGroup.cpp
)
target_link_libraries(engine PUBLIC PkgConfig::IMGUI SDL2::SDL2 PkgConfig::EPOXY PkgConfig::STB)
target_include_directories(engine PUBLIC /usr/include/imgui/backends)
target_sources(engine PRIVATE ui/RawImage.cpp)
