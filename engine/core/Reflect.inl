// Template definitions of Reflect.h that need the complete scene types.
#pragma once
#include "engine/core/SceneObject.h"

namespace engine {

template <class T> T* Codec<Ref<T>>::Resolve(SceneObject* o) {
    if constexpr (std::is_same_v<T, SceneObject>) return o;
    else if constexpr (std::is_same_v<T, Transform>) return o->transform();
    else return o->GetComponent<T>();
}

template <class T> const char* Codec<Ref<T>>::TypeLabel() {
    if constexpr (std::is_same_v<T, SceneObject>) return "scene object";
    else if (const TypeInfo* t = TypeRegistry::Get().Find<T>()) return t->name.c_str();
    else return "component of the referenced type";
}

template <class T> Json Codec<Ref<T>>::Write(const Ref<T>& r) {
    if (!r) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return "#" + r->name;
    else return "#" + r->sceneObject()->name;
}

namespace detail {
template <class T, class Base>
ComponentRegistrar<T, Base>::ComponentRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(typeid(T));
    if constexpr (!std::is_same_v<Base, Component>) info->base = TypeRegistry::Get().Find<Base>();
    info->contactHooks = Component::HasContactHooks<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(*info);
    describe(b);
    // A base registered in another file may come later in static initialisation: look it up lazily.
    if (!info->base && !std::is_same_v<Base, Component>) TypeRegistry::Get().Add(std::move(info)), TypeRegistry::Get().LinkBaseLater(name, typeid(Base));
    else TypeRegistry::Get().Add(std::move(info));
}

template <class T>
RecordRegistrar<T>::RecordRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T>) info->createData = [] { return std::make_shared<T>(); };
    TypeBuilder<T> b(*info);
    describe(b);
    TypeRegistry::Get().Add(std::move(info));
}
}  // namespace detail

}  // namespace engine
