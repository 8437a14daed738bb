#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

/// Base of the kit's singleton components: Instance() is the live T, else one found in the
/// scene, else a new object named after T's registered type, kept across scene loads.
template <class T>
class NimblySingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        if (T* found = engine::Engine::Current().FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Find<T>();
        engine::SceneObject* o = engine::SceneObject::Create(type ? type->name : "NimblySingleton");
        engine::DontDestroyOnLoad(o);
        instance_ = o->AddComponent<T>();
        return instance_.Get();
    }
    /// The live instance without creating one.
    static T* Existing() { return instance_.Get(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace kitrace
