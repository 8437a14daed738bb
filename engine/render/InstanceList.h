#pragma once
#include <algorithm>
#include <vector>

namespace engine {

/// Every live instance of a drawable component type, in creation order. A component joins in its
/// constructor and leaves in its destructor, so the list never holds freed memory; readers skip
/// entries that are destroyed or inactive.
template <class T>
class InstanceList {
public:
    static void Add(T* t) { Storage().push_back(t); }
    static void Remove(T* t) {
        auto& v = Storage();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
    static const std::vector<T*>& Items() { return Storage(); }

private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
