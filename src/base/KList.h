#pragma once

#include <cstdint>
#include <functional>

// A node of a KListClass chain: the stored pointer and its two neighbours.
struct KListNode {
    void* item = nullptr;
    KListNode* next = nullptr;
    KListNode* prev = nullptr;
};

// How KListClass::AddOrdered places a new element.
enum class KListOrder : int16_t {
    Append = 0,
    Ascending = 1,
    Descending = 2,
};

// Whether a stored pointer may be null on insertion.
enum class KNullItems { Refuse, Allow };

// Whether removing a node also hands its stored pointer to ReleaseItem.
enum class KRelease { Keep, Release };

// A doubly linked list of pointers with 1-based positions.
//
// The list owns its nodes. What happens to a stored pointer when its node goes
// is the derived class's choice (ReleaseItem): KLList leaves the object alone,
// KList deletes it.
class KListClass {
public:
    KListClass() = default;
    KListClass(const KListClass&) = delete;
    KListClass& operator=(const KListClass&) = delete;
    // Frees the nodes only: derived classes that release their items empty the
    // list in their own destructor, where ReleaseItem still reaches them.
    virtual ~KListClass();

    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] KListNode* Head() const { return head_; }
    [[nodiscard]] KListNode* Tail() const { return tail_; }
    [[nodiscard]] KListOrder Order() const { return order_; }
    void SetOrder(KListOrder order) { order_ = order; }

    KListNode* AddTail(void* item, KNullItems nulls = KNullItems::Refuse);
    // Links a new node before `before` (null appends).
    KListNode* InsertBefore(KListNode* before, void* item, KNullItems nulls = KNullItems::Refuse);
    // index > Count() appends; otherwise the new node becomes element index.
    KListNode* InsertAt(int index, void* item, KNullItems nulls = KNullItems::Refuse);
    // Inserts by the list's order and CompareItems; equal items go behind.
    KListNode* AddOrdered(void* item, KNullItems nulls = KNullItems::Refuse);

    // Walks from whichever end is nearer. Null outside 1 <= index <= Count().
    [[nodiscard]] KListNode* FindNode(int index) const;
    [[nodiscard]] KListNode* GetNode(int index) const { return FindNode(index); }
    bool GetAt(int index, void*& item) const;
    // The position of the first node holding item, or 0.
    [[nodiscard]] int IndexOf(const void* item) const;

    bool RemoveNode(KListNode* node, KRelease release);
    bool RemoveAt(int index, KRelease release = KRelease::Release) {
        return RemoveNode(FindNode(index), release);
    }
    // Moves the node holding item to the end (most recently used order).
    KListNode* MoveToTail(const void* item);
    // Removes every node, releasing every stored pointer.
    void RemoveAll();

protected:
    virtual void ReleaseItem(void* /*item*/) {}
    virtual int CompareItems(const void* /*a*/, const void* /*b*/) const { return 0; }

private:
    [[nodiscard]] KListNode* NodeOf(const void* item) const;
    void Unlink(KListNode* node);

    KListNode* head_ = nullptr;
    KListNode* tail_ = nullptr;
    int count_ = 0;
    KListOrder order_ = KListOrder::Append;
};

// A list of borrowed pointers: removing a node leaves the object alone.
template <class P>
class KLList;

template <class T>
class KLList<T*> final : public KListClass {
public:
    KLList() = default;
    ~KLList() override { RemoveAll(); }

    KListNode* AddTail(T* item, KNullItems nulls = KNullItems::Refuse) {
        return KListClass::AddTail(item, nulls);
    }
    [[nodiscard]] T* At(int index) const {
        const KListNode* node = FindNode(index);
        return node ? static_cast<T*>(node->item) : nullptr;
    }

protected:
    // Orders by address.
    int CompareItems(const void* a, const void* b) const override {
        if (a == b)
            return 0;
        return std::less<const void*>()(a, b) ? -1 : 1;
    }
};

// A list that owns its objects: removing a node deletes the object.
template <class T>
class KList final : public KListClass {
public:
    KList() = default;
    ~KList() override { RemoveAll(); }

    KListNode* AddTail(T* item, KNullItems nulls = KNullItems::Refuse) {
        return KListClass::AddTail(item, nulls);
    }
    [[nodiscard]] T* At(int index) const {
        const KListNode* node = FindNode(index);
        return node ? static_cast<T*>(node->item) : nullptr;
    }

protected:
    void ReleaseItem(void* item) override { delete static_cast<T*>(item); }
};
