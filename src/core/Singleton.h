#pragma once

// Base of every singleton. Each singleton class has a static getInstance() that creates it on first use;
// the shutdown deletes some of them in a fixed order through deleteInstance().
template <class T> class CSingleton {
public:
    virtual ~CSingleton() = default;

    static T* getInstance() {
        if (!instance_) instance_ = new T();
        return instance_;
    }
    static bool exists() { return instance_ != nullptr; }
    static void deleteInstance() {
        T* doomed = instance_;
        instance_ = nullptr;
        delete doomed;
    }

protected:
    CSingleton() = default;

private:
    static inline T* instance_ = nullptr;
};
