#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "table/UI_Card.h"

// A trick slot: a card view that can fly between two screen points.
//
// A move is run by the trick area that holds the slot (so hidden slots move too, as in a sweep),
// or by the slot itself when it stands alone.
class UI_FieldCard : public UI_Card {
public:
    UI_FieldCard();
    ~UI_FieldCard() override;
    platform::Event0 m_OnEndAnimation;  // a move ended (listeners are removed afterwards)
    bool m_bMove = false;

    static void Build(platform::Node& node);

    bool IsMove() const { return m_bMove; }

    // Refused with "アニメーションしている" while a move runs.
    void StartMoveAnimation(platform::Vector2 vecStartScrPos, platform::Vector2 vecEndScrPos,
                            float startScale, float endScale, platform::Color StartColor,
                            platform::Color EndColor, float fTime, bool putOutOnEnd);
    void StartMoveAnimation(platform::Vector2 vecStartScrPos, platform::Vector2 vecEndScrPos,
                            platform::Color StartColor, platform::Color EndColor, float fTime,
                            bool putOutOnEnd);
    // Far outside the screen.
    void PutOutofView();

private:
    struct MoveParam {
        platform::Vector2 start;
        platform::Vector2 end;
        float startScale;
        float endScale;
        platform::Color startColor;
        platform::Color endColor;
        float fTime;
        bool putOutOnEnd;
    };
    platform::Task Move(MoveParam param, std::shared_ptr<bool> alive);
    void ApplyMove(const MoveParam& param, float t);

    // False once the slot is gone, so a move run by the area stops touching it.
    std::shared_ptr<bool> m_pAlive;
};
