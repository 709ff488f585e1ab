/*
 * Supplies the tutorial's explanation texts and closes a course. A message ID is turned into an
 * ordered list of strings by one switch, and an ID without texts yields an error line and an empty
 * list. The current course is not kept here but read from the shared VariableManager, where the
 * course list stores it. Finishing a course records it as cleared first and then leaves the table
 * for the result scene.
 */
#include "tutorial/TutorialManager.h"

#include "match/phases/GameController.h"
#include "match/phases/Records.h"
#include "platform/core/Log.h"

namespace {

// Each comma ends one entry of the list, while neighbouring literals without a comma join into
// one: the first case below has six literals but four entries. A comma lost between two entries
// would silently merge them. The texts are fixed, so the suits, counts and hands they mention must
// agree with the cards dealt in the course.
std::vector<std::string> Texts(TutorialManager::E_EXPLAIN eID) {
    using E_EXPLAIN = TutorialManager::E_EXPLAIN;
    switch (eID) {
        // The 20 picture cards are five ranks (A, K, Q, J, 10) in four suits. The text also tells
        // the user that they are both Napoleon and adjutant, so it suits only a game set up that
        // way.
        case E_EXPLAIN::SUMMARY_GOAL:
            return {
                "\"ナポレオン\"は絵札（各スートのA、K、Q、J、10）の計20枚を取り合うゲームです。",
                "ナポレオンと副官からなる「ナポレオン軍」と\n残りのプレイヤーからなる「連合軍」にわ"
                "かれます。",
                "今、あなたはナポレオンであり副官でもあります。",
                "まずは自分の手札から1枚カードを出してください。\nカードをタップすることで出すこと"
                "が可能です。",
            };
        // States that the user won the trick, so it fits only after a trick that the user did win.
        case E_EXPLAIN::SUMMARY_TRICK:
            return {
                "各プレイヤーが1枚ずつカードを出しました。この一巡をトリックと呼びます。",
                "トリックの終わりには最も強いカードを出したプレイヤーがトリックの勝者となります。",
                "出されたカードに絵札が含まれていた場合は、トリックの勝者がすべて取得します。",
                "トリックに勝つことで絵札を集めていくわけです。",
                "今回のトリックはあなたが勝ちました。",
                "次のトリックに進むので、自分の手札からカードを出してください。",
            };
        case E_EXPLAIN::SUMMARY_LEADER:
            return {
                "トリックのはじめにカードを出す人は自由にカードが選べます。",
                "この1枚目のカードは重要で台札と呼びます。",
                "2枚目以降のカードを出す場合、台札と同じスートのカードを出さなければいけません。",
                "台札と同じスートのカードを持っていなければ、自由にカードを出すことができます。",
                "このルールは重要なので覚えておいてください。",
                "次のトリックに進むので、自分の手札からカードを出してください。",
            };
        // The target of 13 is written into the text and has to match the declaration in force. Out
        // of 20 cards, the allied side wins with 8, since that leaves at most 12.
        case E_EXPLAIN::SUMMARY_WINLOSE:
            return {
                "手札がなくなったらゲームは終了です。",
                "手札がなくなった時、ナポレオン軍が何枚の絵札を獲得しているかで勝敗を決します。",
                "今回のゲームではナポレオン軍は13枚以上獲得すると勝利となります。",
                "ナポレオン軍が13枚取れないなら連合軍の勝利となります。",
                "いずれの場合でも絵札を多く集めることが勝利へつながります。",
                "これでこのチュートリアルは終了です。",
            };
        // Names spades as the trump suit, and the next message builds on that, so a change of
        // trump in this course affects both.
        case E_EXPLAIN::CARD_STRENGTH_TRUMP:
            return {
                "このチュートリアルではカードの強さを説明します。まず切り札についてです。",
                "あるスートのカードを切り札として扱います。\n今は♠のカードが切り札です。",
                "切り札は他のカードよりも強くなるので、切り札を多く持っているほど有利になります。",
                "切り札同士では数字の大きい方が勝ちます。\nA>K>...>3>2という順になります。",
                "どのスートが切り札になるのかはナポレオンが決めています。",
                "これについては宣言のチュートリアルで説明します。",
                "自分の手札から切り札を出してみてください。",
            };
        // The reverse jack follows from the trump: it is the jack of the other suit of the same
        // colour, hence clubs when spades are trumps. The last entry relies on the user still
        // holding all three special cards.
        case E_EXPLAIN::CARD_STRENGTH_3NAMES:
            return {
                "トリックの終わりには最も強いカードが点滅し、どのようなカードなのか表示されます。",
                "どうしてそのカードが強いのかわかるので、慣れるまではよく見ておいてください。",
                "切り札よりも強い特別なカードが３枚あります。",
                "オールマイティ、\n正ジャック、\n裏ジャックです。",
                "これらは役札と呼ばれることもあります。",
                "オールマイティは常に♠Aです。このカードが最も強いカードです。",
                "正ジャックは切り札のJのことです。オールマイティに次いで強いカードです。",
                "裏ジャックは切り札のスートと同じ色の別スートのJのことです。正ジャックの次に強いで"
                "す。",
                "今は正ジャックが♠のJ、裏ジャックが♣のJです。",
                "この３枚はまず負けないカードなので重要です。",
                "今は役札を全て持っているので、どれかのカードを出してみてください。",
            };
        case E_EXPLAIN::CARD_STRENGTH_LEAD_SUIT:
            return {
                "切り札と役札について説明しました。",
                "これらのカードの次に強いのは台札と同じスートのカードです。",
                "切り札と台札のスートのカードはその他のカードよりも強くなるので、うまく利用してくだ"
                "さい。",
                "台札を出すプレイヤーは台札と同じスートのカードの条件を必ず満たすので、有利になりま"
                "す。",
                "次のトリックに進むので、自分の手札からカードを出してください。",
            };
        // The ranking is split over two entries, 1 to 3 and 4 to 6, and its numbering runs on
        // between them. The special rules taught later slot into it: a led Joker comes right after
        // rank 1, and a Same 2 right after rank 3.
        case E_EXPLAIN::CARD_STRENGTH_SPECIAL:
            return {
                "このチュートリアルで説明したカードの強さは基本となります。",
                "カードの強さをまとめると",
                "1.オールマイティ\n2.正ジャック\n3.裏ジャック",
                "4.切り札\n5.台札のスートのカード\n6.その他のカード",
                "という順になります。",
                "いくつかのカードは特別なルールが適用され強さが変わることがあります。",
                "いわゆる追加ルールです。",
                "別途チュートリアルを用意してあるのでそちらを試してみてください。",
                "これでこのチュートリアルは終了です。",
            };
        // Points to the many spades in the user's hand, so it depends on the deal.
        case E_EXPLAIN::DECLARE:
            return {
                "\"ナポレオン\"ではカードが配られた後に宣言を行います。",
                "宣言とは各プレイヤーがナポレオンに立候補することです。",
                "切り札にしたいスートとナポレオン軍が取れると予想される枚数を宣言します。",
                "より難しい条件の宣言をした方がナポレオンになれます。",
                "あなたの手札には♠が多くあるので、♠で宣言をしてみてください。",
            };
        case E_EXPLAIN::DECLARE_OTHER_PLAYER:
            return {
                "各プレイヤーは時計回りに宣言かパスを行っていきます。",
                "宣言したプレイヤーから全員がパスして一周すると、宣言したプレイヤーがナポレオンにな"
                "ります。",
                "宣言は既に行われたものより難しい条件で行わなければいけません。",
            };
        // Asks whether the user became Napoleon instead of stating it, so the text holds whoever
        // won the declaration.
        case E_EXPLAIN::DECLARE_END:
            return {
                "宣言が終わりましたね。ナポレオンにはなれたでしょうか？",
                "ナポレオンになると様々な特権が与えられますが、勝つためには多くの絵札を取らなければ"
                "なりません。",
                "ナポレオンの宣言は画面上部に表示されているので参考にしてください。",
                "ゲームに慣れるためにも積極的に宣言をしてみてください。",
                "これでこのチュートリアルは終了です。",
            };
        // The 53 cards are the four suits of 13 and one Joker.
        case E_EXPLAIN::ADJUTANT:
            return {
                "ナポレオンになった場合は副官の指定を行います。",
                "ナポレオンは53枚のカードの中から自由に1枚を選びます。そのカードを持っている人が副"
                "官になります。",
                "副官になった人以外は誰が副官かわからないのが\"ナポレオン\"の特徴です。",
                "カードの指定によってはナポレオンが副官を兼ねることがあります。",
                "強いカードを持っている人とチームを組むのが良いので、自分が持っていない強いカードを"
                "指定するのが基本的な戦略です。",
                "副官指定を行ってみてください。",
            };
        case E_EXPLAIN::ADJUTANT_END:
            return {
                "副官を指定するカードの選択ができたと思います。",
                "副官を指定するカードがゲーム中に出されると、副官が判明します。",
                "副官指定のカードは画面上部に表示されているので参考にしてください。",
                "これでこのチュートリアルは終了です。",
            };
        // The numbers belong together: five hands of 10 and 3 cards left over make 53, and
        // Napoleon goes from 10 to 13 cards and back to 10 by discarding 3.
        case E_EXPLAIN::SELECT_CARD:
            return {
                "ナポレオンになった場合は副官の指定を行い、その後に配札時に余った3枚のカードを受け"
                "取ります。",
                "13枚になった手札から3枚を選んで捨てます。捨てたカードはゲームから取り除かれます。",
                "強いカードと絵札を残し、スートが偏るようにするのが良い選び方です。",
                "3枚の不要なカードを選んでみてください。",
            };
        // Ten cards per hand give the ten tricks mentioned here. The text announces that the
        // course stops after the exchange, so no trick should follow it.
        case E_EXPLAIN::SELECT_CARD_END:
            return {
                "3枚のカードが捨てられました。これで全員が10枚ずつの手札になります。",
                "この後のゲームの流れはトリックを10回繰り返して絵札を取り合います。",
                "今回はチュートリアルなので、カード交換のみで終了です。",
            };
        case E_EXPLAIN::TEST_PLAY_DECLARE:
            return {
                "このチュートリアルではゲームの流れを一通り試すことができます。",
                "他のチュートリアルを見た後にまとめとしてみることをお勧めします。",
                "まずは宣言です。\n♠で宣言すると非常に有利な手札が配られています。",
                "ぜひ♠で宣言してみてください。",
            };
        case E_EXPLAIN::TEST_PLAY_ADJUTANT:
            return {
                "ナポレオンになったら副官を指定するためにカードを選びます。",
                "単独でも十分に強い手札なので一人で連合軍と戦うのも良いでしょう。",
                "お好きなように副官指定を行ってみてください。",
            };
        // Addresses the user as Napoleon. The user is free to pass in this course, and the text
        // would be wrong if another player had won the declaration.
        case E_EXPLAIN::TEST_PLAY_SELECT_CARD:
            return {
                "ナポレオンになっているので3枚の余ったカードを受け取りました。",
                "13枚になった手札から3枚を選んで捨ててください。",
            };
        case E_EXPLAIN::TEST_PLAY_TRICK1:
            return {
                "自分の最初の番が回ってきました。",
                "ルール上出せないカードは暗く表示されて出すことができないようになっています。",
                "これによりルールを完全に覚えていなくても遊ぶことが可能です。",
            };
        // With ten tricks in a game, the sixth is the first of the second half.
        case E_EXPLAIN::TEST_PLAY_TRICK6:
            return {
                "後半戦に突入しました。",
                "様子見も終わったでしょうから、この後は絵札が多く出始めていくでしょう。",
                "これまでの状況を考えてミスがないようにプレイすることが大事です。",
            };
        case E_EXPLAIN::TEST_PLAY_TRICK10:
            return {
                "最後のトリックです。",
                "副官が不明な場合もここで確実にわかります。まれに終わってから判明することがあります"
                "。",
                "このチュートリアルを終えたら、通常のゲームで遊んでみてください。",
            };
        // The rule needs all players to follow with the same suit, so playing the two of spades as
        // the text suggests does not guarantee the effect; the closing message therefore asks
        // whether it worked.
        case E_EXPLAIN::SPECIAL_SAME2:
            return {
                "カードの強さチュートリアルでは基本的なカードの強さについて説明しました。",
                "今回は特殊なルールとして\n\"セイム2\"について説明します。",
                "あるトリックにおいて全員が同じスートを出したとします。",
                "もし2のカードを出した人がいれば、その人にはセイム2が適用されます。",
                "本来は最も弱いカードである2が裏ジャックの次に強くなるというものです。",
                "♠の2を持っているので出してみてください。",
            };
        case E_EXPLAIN::SPECIAL_SAME2_END:
            return {
                "セイム2を起こすことはできたでしょうか？",
                "セイム2は序盤に2を出すと起こりやすいです。",
                "うまく使えると大きな戦力になるでしょう。",
                "これでこのチュートリアルは終了です。",
            };
        // The longest list, because three rules are taught in turn: when the Joker may be played,
        // how strong it is, and which suit it calls for. Strength and suit both depend on whether
        // it is led.
        case E_EXPLAIN::SPECIAL_JOKER:
            return {
                "今回は\"Joker\"についての特殊なルールを説明していきます。",
                "Jokerは他のカードと違って、いつでも好きな時に出すことができます。",
                "これが1つめの特殊ルールです。",
                "次にJokerの強さについてですが、台札として出したときとそれ以外のときで強さが変わり"
                "ます。",
                "台札として出した場合は\nオールマイティの次に強いカードになります。",
                "台札以外で出した場合は\n最弱のカードになります。",
                "これが2つめの特殊ルールです。",
                "最後に3つめの特殊ルールはJokerが出た時のスートの扱いについてです。",
                "台札として出した場合は続くプレイヤーには切り札を要求します。",
                "台札以外で出した場合はスートはなく、セイム2の発生を邪魔しません。",
                "かなり複雑なルールですが多くの場合、Jokerは台札として出すのが良いです。",
                "Jokerを持っているので出してみてください。",
            };
        // Worded as a condition, since the user may have played the Joker without leading it.
        case E_EXPLAIN::SPECIAL_JOKER_END:
            return {
                "Jokerを台札として出していれば勝てたと思います。",
                "Jokerを台札として出していれば切り札である♠のカードを要求することも見れたでしょう"
                "。",
                "Jokerを使うにはかなり腕前が必要です。使いこなせれば\"ナポレオン\"に慣れたと言える"
                "でしょう。",
                "これでこのチュートリアルは終了です。",
            };
        // NUM only counts the messages and has no text, so it goes to the error below, as does a
        // number cast to the enum that matches no case. Without a default label, a compiler can
        // warn about a new message that lacks a case.
        case E_EXPLAIN::NUM:
            break;
    }
    platform::Log::Error(NameOf(eID) + "は範囲外");
    return {};
}

}  // namespace

// Builds a new list on every call. Callers have to expect an empty one for an invalid ID.
std::vector<std::string> TutorialManager::GetTutorialMessage(E_EXPLAIN eID) {
    return Texts(eID);
}

VariableManager::E_TUTORIAL_MODE TutorialManager::CurrentCourse() {
    return VariableManager::instance().m_eTutorialMode;
}

void TutorialManager::FinishCourse() {
    // Read once, so that the check and the update below concern the same course.
    const VariableManager::E_TUTORIAL_MODE eMode = CurrentCourse();
    SD_Tutorial* record = phase_records::Tutorial();
    // Without a record the course still ends normally, only unrecorded. A course already cleared
    // is not saved again when it is replayed.
    if (record != nullptr && !record->IsCleared(eMode)) {
        record->SetCleared(eMode);
        record->Save(false);
    }
    // Comes last, after the record is saved, and runs whether or not anything was recorded.
    GameController::LeaveTable("TutorialResult");
}

std::string NameOf(TutorialManager::E_EXPLAIN value) {
    // Indexed by the enum's value, so the names must stay in the enum's order; a message inserted
    // in the middle needs its name at the same position.
    static const char* const kNames[] = {
        "SUMMARY_GOAL",
        "SUMMARY_TRICK",
        "SUMMARY_LEADER",
        "SUMMARY_WINLOSE",
        "CARD_STRENGTH_TRUMP",
        "CARD_STRENGTH_3NAMES",
        "CARD_STRENGTH_LEAD_SUIT",
        "CARD_STRENGTH_SPECIAL",
        "DECLARE",
        "DECLARE_OTHER_PLAYER",
        "DECLARE_END",
        "ADJUTANT",
        "ADJUTANT_END",
        "SELECT_CARD",
        "SELECT_CARD_END",
        "TEST_PLAY_DECLARE",
        "TEST_PLAY_ADJUTANT",
        "TEST_PLAY_SELECT_CARD",
        "TEST_PLAY_TRICK1",
        "TEST_PLAY_TRICK6",
        "TEST_PLAY_TRICK10",
        "SPECIAL_SAME2",
        "SPECIAL_SAME2_END",
        "SPECIAL_JOKER",
        "SPECIAL_JOKER_END",
        "NUM",
    };
    const auto index = static_cast<int32_t>(value);
    // NUM itself is accepted because the table has an entry for it. Other values come back as
    // digits, -1 as "-1", so the error line in Texts can name even an invalid ID without reading
    // past the table.
    if (index < 0 || index > static_cast<int32_t>(TutorialManager::E_EXPLAIN::NUM)) {
        return std::to_string(index);
    }
    return kNames[index];
}
