#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class GameInfo;

// One match as a single line of JSON, read from the match record and its seats as the table
// left them (nothing is replayed or recomputed, except that each finished trick is judged with
// the game's own trick judgement to name its winner and the way it was won):
//
//   {"seed", "match" (1-based), "rules": {"least", "yoromeki", "useJoker", "requireJoker",
//    "same2", "allPass", "strength" (rank of each way, in way order)}, "mySeat",
//    "deck" (dealing order), "declarations": [{"seat", "declare", "suit", "number"}...],
//    "redeal", then for a played match: "napoleon", "contract": {"suit", "number"},
//    "adjutantCard", "rest", "discards", "adjutant", "roles" (by seat),
//    "tricks": [{"leader", "cards", "winner", "way"}...], "points" (by seat),
//    "napoleonForcePoints", "alliedForcePoints", "napoleonForceWin"}
//
// Seats are numbers 0..4 (5 for none), cards are card identifiers, enumerations their names.
class MatchRecord {
public:
    static std::string ToJson(const GameInfo& gameInfo, uint64_t nSeed, int nMatch, bool bRedeal);
};

// Appends match records to a file, one line each. A file that cannot be opened or written is
// reported with an error line; the run goes on without its record.
class MatchRecordWriter {
public:
    // Starts the file afresh.
    bool Open(const std::string& strPath);
    bool IsOpen() const { return m_File.is_open(); }
    void Append(const std::string& strLine);
    void Close();

private:
    std::ofstream m_File;
    std::string m_strPath;
};
