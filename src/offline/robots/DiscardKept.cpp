/*
 * Packs the faces of runs end to end in a fixed buffer, with one bit per question marking those
 * read, for later byte-by-byte comparison.
 */
#include "offline/robots/DiscardKept.h"

#include <algorithm>

#include "offline/robots/RobotCards.h"

bool DiscardKept::sameRun(size_t k, const CardList &run) const
{
    // Testing k first keeps the shift within the 64-bit mask.
    if (k >= MOST || !(_runRead >> k & 1) || _runLength[k] != run.size())
        return false;
    const char *faces = _runText + _runAt[k];
    for (qsizetype i = 0; i < run.size(); ++i)
        if (faces[i] != RobotCards::faceOf(run[i]))
            return false;
    return true;
}

std::string_view DiscardKept::runFaces(size_t k, const CardList &run)
{
    const size_t n = size_t(run.size());
    if (k < MOST && (_runRead >> k & 1))
        return std::string_view(_runText + _runAt[k], _runLength[k]);
    // With 1020 bytes used, a run of 5 spills, yet a later one of 4 still fits; a spilled view
    // lasts only until the next spill.
    if (k >= MOST || _runUsed + n > RUN_BYTES) {
        _spill.resize(n);
        std::transform(run.cbegin(), run.cend(), _spill.begin(), RobotCards::faceOf);
        return _spill;
    }
    char *to = _runText + _runUsed;
    std::transform(run.cbegin(), run.cend(), to, RobotCards::faceOf);
    _runAt[k] = quint16(_runUsed);
    _runLength[k] = quint16(n);
    _runUsed += n;
    _runRead |= quint64(1) << k;
    return std::string_view(to, n);
}
