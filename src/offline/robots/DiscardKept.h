#pragma once

#include <QtGlobal>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/ICard.h"

// What the questions of one suit added to the suit list's cards in a robot's latest
// discard ranking, kept for its next one: a robot's hand changes in a suit or two from
// one turn to the next, and a question's answer reads only the faces of the list and
// of its run (and the table's increments). What they added is kept for every card of
// the list, so that the cards that may go may differ from one ranking to the next (the
// card taken from the pile stays in the hand): a suit whose list faces and questions
// (how many, how many are the side's runs) are as last time, and whose asked questions'
// runs have the same faces, gets what those questions added then to the cards that may
// go now, without asking them again.
class DiscardKept
{
public:
    // Most cards of a list and questions of a suit kept.
    static constexpr size_t MOST = 64;
    // Most bytes of run faces kept for one suit (the faces of a run past them are read
    // every time they are needed, and never match).
    static constexpr size_t RUN_BYTES = 1024;

    bool valid = false;
    size_t questions = 0; // the suit's questions, the pile's included
    size_t own = 0;       // of them, the side's runs
    quint64 asked = 0;    // the questions asked (the hand's and the runs')
    int sums[MOST];       // by place in the list: what the asked questions added (to
                          // every card, those that may not go too)

    // Starts the suit afresh for a list of these faces (at most MOST) and count
    // questions (at most MOST), ownRuns of them the side's runs.
    void restart(std::string_view faces, size_t count, size_t ownRuns)
    {
        _listSize = faces.size();
        std::memcpy(_listFaces, faces.data(), faces.size());
        std::memset(sums, 0, faces.size() * sizeof(int));
        questions = count;
        own = ownRuns;
        asked = 0;
        _runRead = 0;
        _runUsed = 0;
    }
    // Keeps nothing of the suit (no run faces either): for a list or questions past MOST.
    void forget()
    {
        valid = false;
        asked = 0;
        _runRead = 0;
        _runUsed = 0;
    }
    bool sameList(std::string_view faces) const
    {
        return faces.size() == _listSize && std::memcmp(faces.data(), _listFaces, _listSize) == 0;
    }
    // Whether the run of question k has the faces read for it (false where none are).
    bool sameRun(size_t k, const CardList &run) const;
    // Forgets the faces of the runs of the questions not asked (their runs may differ).
    void keepAskedRunsOnly() { _runRead &= asked; }
    // The faces of question k's run (k below questions), read now where they are not yet.
    std::string_view runFaces(size_t k, const CardList &run);

private:
    size_t _listSize = 0;
    char _listFaces[MOST];
    quint64 _runRead = 0; // the questions whose run faces are read
    quint16 _runAt[MOST];
    quint16 _runLength[MOST];
    size_t _runUsed = 0;
    char _runText[RUN_BYTES];
    std::string _spill; // the faces of a run past RUN_BYTES
};
