#pragma once
// A doubly linked list kept sorted by key whose nodes all come from a pool filled at construction,
// so that adding and removing never allocate. Each node carries a value that its algorithm makes
// once, with the node, and resets when the node goes back to the pool. Not thread-safe.
//
// Key identity always uses the keys' own ordering (operator<), while the position of a new key
// uses the algorithm's Compare; with the default algorithm both agree.
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Framework::Collection {

template <class TKey, class TValue>
class PoolingSortedLinkedList {
public:
    class IAlgorithm {
    public:
        virtual ~IAlgorithm() = default;
        virtual void Create(TValue& value) = 0;    // once, when the node is built
        virtual void OnAdd(TValue& value) = 0;     // the node was linked
        virtual void OnRemove(TValue& value) = 0;  // the node was unlinked
        // Negative, zero or positive as myKey orders before, with or after compKey.
        virtual int Compare(const TKey& myKey, const TKey& compKey) = 0;
    };

    // Values start and end as the type's default; keys order by their own comparison.
    class DefaultAlgorithm : public IAlgorithm {
    public:
        static DefaultAlgorithm* GetInstance() {
            static DefaultAlgorithm instance;  // stateless, shared by every list of these types
            return &instance;
        }
        void Create(TValue& value) override { value = TValue{}; }
        void OnAdd(TValue&) override {}
        void OnRemove(TValue& value) override { value = TValue{}; }
        int Compare(const TKey& myKey, const TKey& compKey) override { return KeyCompare(myKey, compKey); }
    };

    class PoolingSortedLinkedListNode {
    public:
        PoolingSortedLinkedListNode* Next() const { return next; }
        PoolingSortedLinkedListNode* Previous() const { return previous; }
        PoolingSortedLinkedList* List() const { return list; }
        const TKey& Key() const { return key; }
        TValue& Value() { return value; }
        const TValue& Value() const { return value; }
        void SetValue(TValue v) { value = std::move(v); }

    private:
        friend class PoolingSortedLinkedList;
        PoolingSortedLinkedList* list = nullptr;
        IAlgorithm* algorithm = nullptr;
        PoolingSortedLinkedListNode* next = nullptr;
        PoolingSortedLinkedListNode* previous = nullptr;
        bool linked = false;
        TKey key{};
        TValue value{};
    };
    using Node = PoolingSortedLinkedListNode;

    // Asked once per node, all during construction; empty means the default algorithm.
    using GetAlgorithmInstance = std::function<IAlgorithm*()>;

    explicit PoolingSortedLinkedList(int poolSize, GetAlgorithmInstance createAlgorithmInstance = {})
        : poolSize_(poolSize > 0 ? poolSize : 0),
          createAlgorithmInstance_(createAlgorithmInstance ? std::move(createAlgorithmInstance)
                                                           : GetAlgorithmInstance([] { return DefaultAlgorithm::GetInstance(); })) {
        nodes_.reserve(static_cast<size_t>(poolSize_));
        nodePool_.reserve(static_cast<size_t>(poolSize_));
        for (int i = 0; i < poolSize_; ++i) {
            auto node = std::make_unique<Node>();
            node->list = this;
            node->algorithm = createAlgorithmInstance_();
            node->algorithm->Create(node->value);
            nodePool_.push_back(node.get());
            nodes_.push_back(std::move(node));
        }
    }
    PoolingSortedLinkedList(const PoolingSortedLinkedList&) = delete;
    PoolingSortedLinkedList& operator=(const PoolingSortedLinkedList&) = delete;

    int Count() const { return count_; }
    int BufferSize() const { return poolSize_; }
    Node* First() const { return first_; }
    Node* Last() const { return last_; }

    // The node for key, linked in order if it is new; null when every node is in use (also for a
    // key that is already linked: the pool is tested before the search).
    Node* AddOrGet(const TKey& key) {
        if (count_ >= poolSize_) return nullptr;
        Node* node = nodePool_.back();
        node->key = key;
        if (!first_) {
            first_ = node;
            last_ = node;
        } else {
            Node* n = first_;
            for (; n; n = n->next) {
                if (KeyCompare(key, n->key) == 0) return n;
                if (node->algorithm->Compare(key, n->key) <= 0) break;
            }
            if (n) {
                node->next = n;
                node->previous = n->previous;
                if (n->previous) {
                    n->previous->next = node;
                } else {
                    first_ = node;
                }
                n->previous = node;
            } else {
                node->previous = last_;
                last_->next = node;
                last_ = node;
            }
        }
        node->linked = true;
        node->algorithm->OnAdd(node->value);
        nodePool_.pop_back();
        ++count_;
        return node;
    }

    // Removes the first node whose key equals key; nothing when there is none.
    void Remove(const TKey& key) {
        for (Node* n = first_; n; n = n->next) {
            if (KeyCompare(key, n->key) == 0) {
                Remove(n);
                return;
            }
        }
    }

    // The node must be a linked node of this list; any other is refused with
    // std::invalid_argument instead of corrupting both lists.
    void Remove(Node* node) {
        if (count_ < 1) return;
        if (!node || node->list != this || !node->linked) {
            throw std::invalid_argument("PoolingSortedLinkedList.Remove: the node is not linked in this list");
        }
        if (node->next) {
            node->next->previous = node->previous;
        } else {
            last_ = node->previous;
        }
        if (node->previous) {
            node->previous->next = node->next;
        } else {
            first_ = node->next;
        }
        Release(node);
        --count_;
    }

    // Frees every node; each value goes through OnRemove.
    void Clear() {
        Node* n = first_;
        while (n) {
            Node* next = n->next;
            Release(n);
            n = next;
        }
        first_ = nullptr;
        last_ = nullptr;
        count_ = 0;
    }

    // Linked nodes first to last; each step goes to the successor of the node last yielded, so
    // removing that node ends the walk.
    class Iterator {
    public:
        using value_type = Node*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(Node* node) : node_(node) {}
        Node* operator*() const { return node_; }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return node_ == nullptr; }

    private:
        Node* node_ = nullptr;
    };
    Iterator begin() const { return Iterator(first_); }
    std::default_sentinel_t end() const { return {}; }

    static int KeyCompare(const TKey& a, const TKey& b) {
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }

private:
    void Release(Node* node) {
        node->next = nullptr;
        node->previous = nullptr;
        node->linked = false;
        node->algorithm->OnRemove(node->value);
        nodePool_.push_back(node);
    }

    int poolSize_;
    GetAlgorithmInstance createAlgorithmInstance_;
    std::vector<std::unique_ptr<Node>> nodes_;  // every node, owned
    std::vector<Node*> nodePool_;              // free nodes, a stack
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int count_ = 0;
};

}  // namespace Framework::Collection
