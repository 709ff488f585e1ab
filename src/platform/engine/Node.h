#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

namespace platform {

class Engine;

// One object of a scene: a name, a rect transform, an active flag, components and children.
// A node owns its children and its components. Nodes are made by the engine (scene and template
// builders, Engine::CreateNode) or as children (AddChild) and are freed only at the end of a
// frame (Destroy), when their scene is replaced, or when the engine shuts down, so pointers to
// nodes and components stay valid for the rest of the frame in which they were destroyed.
class Node {
public:
    // Only the engine and nodes make nodes.
    class Key {
        friend class Node;
        friend class Engine;
        Key() = default;
    };
    Node(Key, Engine& engine, Node* parent, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    Engine& engine() const { return *m_pEngine; }

    RectTransform& rect() { return m_rect; }
    const RectTransform& rect() const { return m_rect; }

    // --- Activity -------------------------------------------------------------------------
    bool activeSelf() const { return m_bActiveSelf; }
    // Active itself and every ancestor active (a node being destroyed still counts).
    bool activeInHierarchy() const { return m_bActiveInHierarchy; }
    // Calls OnDisable / Awake+OnEnable on the components whose state changes (inside a builder:
    // when the builder has finished).
    void SetActive(bool active);

    // --- Hierarchy ------------------------------------------------------------------------
    // The parent node; none for a top-level node.
    Node* parent() const;
    // A new active child, last among the children.
    Node& AddChild(std::string name);
    std::size_t childCount() const { return m_children.size(); }
    Node& child(std::size_t index) const { return *m_children[index]; }
    Node* FindChild(std::string_view name) const;  // the first direct child of that name
    // A descendant by a path of child names ("SafeArea/Panel/Text"); inactive nodes included.
    // None when a step is missing or the path is empty.
    Node* Find(std::string_view path) const;
    // The names from the top-level node down to this one, joined by "/".
    std::string Path() const;
    // Moves the node (with its subtree) under another parent, last among its children; the
    // local placement values stay as they are. A top-level target is Engine's scene roots.
    void SetParent(Node& newParent);
    int siblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the children of the parent
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when `other` is this node or one of its descendants.
    bool IsAncestorOf(const Node& other) const;

    // Moves this node to the top level of the scene-surviving root (kept over scene changes).
    void DontDestroyOnLoad();
    bool IsSurviving() const;  // in the scene-surviving tree
    // Draw, update and hit-test order of top-level nodes: lower first; equal orders keep tree
    // order, scene nodes before scene-surviving ones. Ignored below the top level.
    void SetSortingOrder(int order);
    int sortingOrder() const { return m_nSortingOrder; }

    // --- Destruction ----------------------------------------------------------------------
    // The node and its subtree stop receiving calls at once and are freed at the end of the
    // frame (after OnDisable and OnDestroy).
    void Destroy();
    bool IsDestroyed() const { return m_bDying; }

    // --- Components -----------------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // On this node or the first descendant (tree order) that has one; inactive ones only when
    // asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this node or the nearest ancestor.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Expires when the node is freed (see Ref).
    std::weak_ptr<const void> lifeToken() const { return m_pLife; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }

private:
    friend class Engine;
    friend class RectTransform;

    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyFlags();
    bool IsRoot() const { return m_pParent == nullptr; }
    std::unique_ptr<Node> Detach();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_strName;
    Engine* m_pEngine;
    Node* m_pParent;  // none only for the engine's two roots
    RectTransform m_rect;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_bActiveSelf = true;
    bool m_bActiveInHierarchy = true;
    bool m_bDestroyQueued = false;  // Destroy was called on this node itself
    bool m_bDying = false;          // it or an ancestor is queued for destruction
    int m_nSortingOrder = 0;
    std::shared_ptr<const void> m_pLife = std::make_shared<char>();
};

// A reference to a node or a component that knows when its target has been freed: get() is
// none from then on. For references that may outlive their target (another scene's object, a
// player's object that goes when the player leaves).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : m_pTarget(target) {  // NOLINT: implicit on purpose, like a pointer
        if (target != nullptr) {
            m_token = OwnerNode(*target).lifeToken();
        }
    }
    T* get() const { return m_token.expired() ? nullptr : m_pTarget; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    static const Node& OwnerNode(const Node& node) { return node; }
    static const Node& OwnerNode(const Component& component) { return component.node(); }

    T* m_pTarget = nullptr;
    std::weak_ptr<const void> m_token;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : m_components) {
        if (T* found = dynamic_cast<T*>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !m_bActiveInHierarchy) {
        return;
    }
    for (const auto& component : m_components) {
        if (T* found = dynamic_cast<T*>(component.get())) {
            out.push_back(found);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : m_children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node != nullptr; node = node->parent()) {
        if (T* found = node->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_pNode->GetComponent<T>();
}

}  // namespace platform
