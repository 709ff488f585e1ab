#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "table/UI_Card.h"

// A trick slot: a card view that can fly between two screen points.
class UI_FieldCard : public UI_Card {
public:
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
    platform::Task Move(MoveParam param);
    void ApplyMove(const MoveParam& param, float t);
};
