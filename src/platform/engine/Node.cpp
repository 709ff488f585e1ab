/*
 * Keeps the node tree consistent: child lists own the nodes, raw parent pointers lead back up, and
 * each node caches whether it is effectively active and whether it is dying. When a node's own
 * flags or its parent change, those caches are recomputed for the whole subtree before the engine
 * is notified, so the engine finds the new state in place. The engine's two roots are the nodes
 * without a parent, and requests to move, deactivate or destroy them have no effect.
 */
#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace platform {

// Copies the parent's cached flags, so a child added under an inactive or dying node starts out
// inactive or dying itself.
Node::Node(Key, Engine& engine, Node* parent, std::string name)
    : m_strName(std::move(name)), m_pEngine(&engine), m_pParent(parent), m_rect(*this) {
    if (parent != nullptr) {
        m_bActiveInHierarchy = parent->m_bActiveInHierarchy;
        m_bDying = parent->m_bDying;
    }
}

Node::~Node() {
    // Children first, then the components, which may still read their node while they go.
    m_pLife.reset();
    // Cleared by hand because implicit member destruction would free m_components first, as it is
    // declared after m_children.
    m_children.clear();
    m_components.clear();
}

Node* Node::parent() const {
    return (m_pParent != nullptr && !m_pParent->IsRoot()) ? m_pParent : nullptr;
}

// Under an inactive parent only the node's own flag changes: the effective state is the same
// before and after, so the engine is not called.
void Node::SetActive(bool active) {
    if (IsRoot() || m_bActiveSelf == active) {
        return;
    }
    const bool before = m_bActiveInHierarchy;
    m_bActiveSelf = active;
    RefreshHierarchyFlags();
    if (before != m_bActiveInHierarchy) {
        m_pEngine->OnActivityChanged(*this);
    }
}

Node& Node::AddChild(std::string name) {
    m_children.push_back(std::make_unique<Node>(Key{}, *m_pEngine, this, std::move(name)));
    return *m_children.back();
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->m_strName == name) {
            return child.get();
        }
    }
    return nullptr;
}

// For "A/B" the first pass looks up "A" and cuts two characters; the second finds no slash and
// looks up "B". Only the first child of a given name is entered, with no return to a later
// namesake when a deeper step fails.
Node* Node::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Node* node = this;
    while (node != nullptr) {
        const std::size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const {
    std::string path = m_strName;
    for (const Node* n = parent(); n != nullptr; n = n->parent()) {
        path = n->m_strName + "/" + path;
    }
    return path;
}

bool Node::IsAncestorOf(const Node& other) const {
    for (const Node* n = &other; n != nullptr; n = n->m_pParent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

// Needs a parent. The pointer is moved out before the erase, which would otherwise free the node.
// m_pParent still names the old parent until the caller sets it.
std::unique_ptr<Node> Node::Detach() {
    auto& siblings = m_pParent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& child) { return child.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node& newParent) {
    if (IsRoot() || IsAncestorOf(newParent) || newParent.m_pEngine != m_pEngine) {
        Log::Error("Node: " + m_strName + " cannot move under " + newParent.m_strName);
        return;
    }
    const bool before = m_bActiveInHierarchy;
    std::unique_ptr<Node> self = Detach();
    newParent.m_children.push_back(std::move(self));
    m_pParent = &newParent;
    RefreshHierarchyFlags();
    if (before != m_bActiveInHierarchy) {
        m_pEngine->OnActivityChanged(*this);
    }
}

int Node::siblingIndex() const {
    if (IsRoot()) {
        return 0;
    }
    const auto& siblings = m_pParent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (IsRoot()) {
        return;
    }
    auto& siblings = m_pParent->m_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int target = std::clamp(index, 0, last);
    const int current = siblingIndex();
    if (current < target) {
        // With children A B C D, moving A to index 2 shifts B and C left and gives B C A D.
        std::rotate(siblings.begin() + current, siblings.begin() + current + 1,
                    siblings.begin() + target + 1);
    } else if (current > target) {
        // Moving D to index 1 shifts B and C right and gives A D B C.
        std::rotate(siblings.begin() + target, siblings.begin() + current,
                    siblings.begin() + current + 1);
    }
    if (current != target) {
        m_pEngine->NoteTreeChange();
    }
}

void Node::SetSortingOrder(int order) {
    if (m_nSortingOrder != order) {
        m_nSortingOrder = order;
        m_pEngine->NoteTreeChange();
    }
}

void Node::SetAsLastSibling() {
    if (!IsRoot()) {
        SetSiblingIndex(static_cast<int>(m_pParent->m_children.size()) - 1);
    }
}

void Node::DontDestroyOnLoad() {
    Node& target = m_pEngine->survivingRoot();
    // Compares the raw pointer, since parent() gives none for a top-level node of either root. A
    // node nested deeper in the surviving tree is still lifted to its top level.
    if (m_pParent != &target) {
        SetParent(target);
    }
}

bool Node::IsSurviving() const {
    const Node* top = this;
    while (top->m_pParent != nullptr) {
        top = top->m_pParent;
    }
    return top == &m_pEngine->survivingRoot();
}

void Node::Destroy() {
    if (IsRoot() || m_bDestroyQueued) {
        return;
    }
    m_bDestroyQueued = true;
    RefreshHierarchyFlags();
    m_pEngine->QueueDestroy(*this);
}

// The owner is set before the engine is told, so the engine can go from the component to its node.
// The component's constructor has already run by then, without an owner.
void Node::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.m_pNode = this;
    m_components.push_back(std::move(component));
    m_pEngine->OnComponentAdded(ref);
}

// Sets this node's flags before descending, because children read them from their parent. Dying is
// derived afresh, so a child moved from a dying parent to a living one stops dying unless Destroy
// was called on it.
void Node::RefreshHierarchyFlags() {
    const bool parentActive = m_pParent == nullptr || m_pParent->m_bActiveInHierarchy;
    const bool parentDying = m_pParent != nullptr && m_pParent->m_bDying;
    m_bActiveInHierarchy = m_bActiveSelf && parentActive;
    m_bDying = m_bDestroyQueued || parentDying;
    for (const auto& child : m_children) {
        child->RefreshHierarchyFlags();
    }
}

}  // namespace platform
