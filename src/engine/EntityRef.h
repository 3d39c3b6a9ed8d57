#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

class CMapEntity;

// The liveness token of an entity: it dies when the entity's destructor starts. Defined with CMapEntity.
std::weak_ptr<const void> entityLifeToken(const CMapEntity* entity);

// A non-owning reference to an entity that reads as none once the entity is deleted. Entities are deleted
// only at the end of a frame (or with their container or level), while cursors, controllers, the doctor,
// germs and tips keep pointing at them across frames: every such link is an EntityRef, never a raw pointer.
// Test it (or get()) in every frame before use.
template <class T> class EntityRef {
public:
    EntityRef() = default;
    EntityRef(std::nullptr_t) {}
    EntityRef(T* entity) : ptr_(entity) {
        if (entity) life_ = entityLifeToken(entity);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    EntityRef(const EntityRef<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // The entity, or nullptr when there is none or it has been deleted.
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Equal when both read the same entity (two dead references read as equal none).
    friend bool operator==(const EntityRef& a, const EntityRef& b) { return a.get() == b.get(); }
    friend bool operator==(const EntityRef& a, const T* b) { return a.get() == b; }

private:
    template <class U> friend class EntityRef;
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};
