#pragma once

#include <cstdint>
#include <memory>

// An array of separately allocated objects with 1-based indices.
//
// KArrayClass keeps the slot table and does all the bookkeeping; KArray<T>
// supplies how one element is created, copied and destroyed. Only the slot
// table moves when the array grows, so a pointer to an element stays valid
// for as long as the element is in the array.
class KArrayClass {
public:
    KArrayClass() = default;
    KArrayClass(const KArrayClass&) = delete;
    KArrayClass& operator=(const KArrayClass&) = delete;
    virtual ~KArrayClass() = default;

    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] int GrowStep() const { return growStep_; }
    // A step of 0 or below turns automatic growth off.
    void SetGrowStep(int16_t step) { growStep_ = step; }

    // Empties the array, then makes room for n elements (count stays 0).
    bool Init(int n);
    // Destroys every element and frees the slot table.
    void RemoveAll();
    // Adds n empty slots; n < 0 means the grow step. False for n = 0 or a step <= 0.
    bool Grow(int n);

protected:
    // How one element is created, destroyed and copied. Derived classes that
    // override DeleteElement must call RemoveAll() in their own destructor,
    // since the base destructor cannot reach the override.
    virtual void DeleteElement(void* /*element*/) {}
    virtual void* CreateElement() { return nullptr; }
    virtual void CopyElement(void* /*destination*/, const void* /*source*/) {}
    virtual int CompareElements(const void* /*a*/, const void* /*b*/) const { return 0; }

    // 1 <= index <= Capacity(). Creates the element when its slot is empty,
    // then copies source onto it when one is given.
    bool SetSlot(int index, const void* source);
    // The element at 1 <= index <= Capacity(), or null for an empty slot.
    [[nodiscard]] void* GetSlot(int index) const;
    // Count() + 1, growing by the step when full, then SetSlot(Count(), source).
    bool AddSlot(const void* source);

private:
    // capacity_ entries; each non-null entry is an element this array owns and
    // releases through DeleteElement.
    std::unique_ptr<void*[]> slots_;
    int capacity_ = 0;
    int count_ = 0;
    int16_t growStep_ = 10;
};

template <class T>
class KArray final : public KArrayClass {
public:
    KArray() = default;
    ~KArray() override { RemoveAll(); }

    // The element at 1 <= index <= Capacity(), or null when the slot is empty.
    [[nodiscard]] T* Get(int index) const { return static_cast<T*>(GetSlot(index)); }
    // Creates the element at index when missing and copies source onto it.
    bool Set(int index, const T* source = nullptr) { return SetSlot(index, source); }
    bool Add(const T* source = nullptr) { return AddSlot(source); }
    bool Add(const T& source) { return AddSlot(&source); }
    // Appends a default-constructed element and returns it (null on failure).
    T* AddNew() { return Add(nullptr) ? Get(Count()) : nullptr; }

protected:
    void DeleteElement(void* element) override { delete static_cast<T*>(element); }
    void* CreateElement() override { return new (std::nothrow) T(); }
    void CopyElement(void* destination, const void* source) override {
        *static_cast<T*>(destination) = *static_cast<const T*>(source);
    }
};
