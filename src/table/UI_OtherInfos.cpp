/*
 * Creates the four seat panels, places them along the left and right edges, and hands them out by
 * position. Build fills the slots directly, while Bind fills those still empty from the scene;
 * both make each panel point back here. Through that link a panel calls AdjustBase when its cards
 * change, which makes room below a grown top panel and records the double row.
 */
#include "table/UI_OtherInfos.h"

#include "platform/core/Log.h"
#include "table/UI_OtherInfo.h"
#include "table/WidgetKit.h"

namespace {

// Indexed by E_OTHER_INFO, so the order must match the enumeration. The strings are also the child
// node names that Build creates and Bind looks up.
constexpr const char* kNames[] = {"LEFT", "LEFT_TOP", "RIGHT_TOP", "RIGHT"};
constexpr int32_t kNum = static_cast<int32_t>(UI_OtherInfos::E_OTHER_INFO::NUM);

bool IsTop(int32_t i) {
    return i == static_cast<int32_t>(UI_OtherInfos::E_OTHER_INFO::LEFT_TOP) ||
           i == static_cast<int32_t>(UI_OtherInfos::E_OTHER_INFO::RIGHT_TOP);
}

bool IsLeftSide(int32_t i) {
    return i == static_cast<int32_t>(UI_OtherInfos::E_OTHER_INFO::LEFT) ||
           i == static_cast<int32_t>(UI_OtherInfos::E_OTHER_INFO::LEFT_TOP);
}

}  // namespace

// NUM and values outside the enumeration get a text as well, 7 giving "7", so error lines can use
// any value.
std::string NameOf(UI_OtherInfos::E_OTHER_INFO value) {
    const auto i = static_cast<int32_t>(value);
    if (i >= 0 && i < kNum) {
        return kNames[i];
    }
    return i == kNum ? "NUM" : std::to_string(i);
}

void UI_OtherInfos::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    auto& infos = node.AddComponent<UI_OtherInfos>();
    constexpr float kEdge = 2.0f;
    for (int32_t i = 0; i < kNum; ++i) {
        platform::Node& panel = safe.AddChild(kNames[i]);
        UI_OtherInfo::Build(panel);
        platform::RectTransform& rt = panel.rect();
        const bool left = IsLeftSide(i);
        rt.anchorMin = rt.anchorMax = {left ? 0.0f : 1.0f, 1.0f};
        // The pivot is the panel's top outer corner, so x is the distance from the screen side and
        // y the top edge: -5 for the top panels, -140 for the side ones.
        rt.pivot = {left ? 0.0f : 1.0f, 1.0f};
        rt.anchoredPosition = {left ? kEdge : -kEdge, IsTop(i) ? -GAP_OF_TOP_H : SIDE_Y};
        auto* info = panel.GetComponent<UI_OtherInfo>();
        info->m_pParentInfos = &infos;
        infos.m_arUI_OtherInfo[static_cast<std::size_t>(i)] = info;
    }
}

void UI_OtherInfos::Bind() {
    platform::Node* safe = node().Find("SafeArea");
    if (safe == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kNum; ++i) {
        auto*& slot = m_arUI_OtherInfo[static_cast<std::size_t>(i)];
        if (slot == nullptr) {
            if (platform::Node* panel = safe->FindChild(kNames[i])) {
                slot = panel->GetComponent<UI_OtherInfo>();
            }
        }
        if (slot != nullptr) {
            slot->m_pParentInfos = this;
        }
    }
}

UI_OtherInfo* UI_OtherInfos::GetOtherInfo(E_OTHER_INFO eInfo) const {
    const auto i = static_cast<int32_t>(eInfo);
    if (i < 0 || i >= kNum) {
        platform::Log::Error(NameOf(eInfo) + "は不正");
        return nullptr;
    }
    return m_arUI_OtherInfo[static_cast<std::size_t>(i)];
}

// The enumeration has a fixed int32_t base, so casting any index is well defined and the range
// check in the other overload catches bad ones.
UI_OtherInfo* UI_OtherInfos::GetOtherInfo(int32_t nIndex) const {
    return GetOtherInfo(static_cast<E_OTHER_INFO>(nIndex));
}

// Panels are told apart by address. A two-row LEFT_TOP moves LEFT from -140 to -192, the 52 of one
// card row; a two-row side panel moves nothing but still sets the flag.
void UI_OtherInfos::AdjustBase(const UI_OtherInfo& from, int nRow) {
    if (nRow != 2) {
        return;
    }
    auto panel = [this](E_OTHER_INFO e) { return m_arUI_OtherInfo[static_cast<std::size_t>(e)]; };
    UI_OtherInfo* below = nullptr;
    if (&from == panel(E_OTHER_INFO::LEFT_TOP)) {
        below = panel(E_OTHER_INFO::LEFT);
    } else if (&from == panel(E_OTHER_INFO::RIGHT_TOP)) {
        below = panel(E_OTHER_INFO::RIGHT);
    }
    if (below != nullptr) {
        below->node().rect().anchoredPosition.y = SIDE_Y_SHIFTED;
    }
    m_bDoubleRow = true;
}
