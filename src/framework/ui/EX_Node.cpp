/*
 * Changes one coordinate of a node's position by reading the whole vector, altering it and writing
 * it back. Each setter passes a small lambda to one of two helpers, which differ in the space they
 * work in.
 */
#include "framework/ui/EX_Node.h"

namespace {
// The write goes through SetLocalPosition with a full vector, so y and z are handed back as read
// when x changes.
template <class F>
void ChangeLocal(platform::Node& t, F change) {
    platform::Vector3 p = t.rect().localPosition();
    change(p);
    t.rect().SetLocalPosition(p);
}

// Same steps in world space.
template <class F>
void ChangeWorld(platform::Node& t, F change) {
    platform::Vector3 p = t.rect().position();
    change(p);
    t.rect().SetPosition(p);
}
}  // namespace

void EX_Node::SetLPositionX(platform::Node& t, float v) {
    ChangeLocal(t, [v](platform::Vector3& p) { p.x = v; });
}
void EX_Node::SetLPositionY(platform::Node& t, float v) {
    ChangeLocal(t, [v](platform::Vector3& p) { p.y = v; });
}
void EX_Node::SetLPositionZ(platform::Node& t, float v) {
    ChangeLocal(t, [v](platform::Vector3& p) { p.z = v; });
}
void EX_Node::SetPositionX(platform::Node& t, float v) {
    ChangeWorld(t, [v](platform::Vector3& p) { p.x = v; });
}
void EX_Node::SetPositionY(platform::Node& t, float v) {
    ChangeWorld(t, [v](platform::Vector3& p) { p.y = v; });
}
void EX_Node::SetPositionZ(platform::Node& t, float v) {
    ChangeWorld(t, [v](platform::Vector3& p) { p.z = v; });
}
