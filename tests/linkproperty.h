#pragma once
// A batch read through the whole link (the reading session, its link, the
// reply framer and every timer on a manual clock) from a scripted reader
// that answers each sheet request with a known sheet, malformed at random,
// cut into random chunks with random pauses below the quiet time. The same
// generator runs from fixed seeds in CTest and from a fuzzer's bytes.
//
// What must hold after every batch:
// - every kept line is one fed sheet's line, in feed order, once, and only
//   from a reply that was exactly one sheet (or one sheet and an LF);
// - every sheet fed and not kept has a message other than the end of the
//   tray; a batch with no fault keeps every sheet and shows that end alone;
// - no message says the reader did not answer while it answered every
//   request in time, and no sheet is asked to be fed again twice.
#include <QString>

#include <cstdint>
#include <random>

namespace LinkProperty {

// Where the random choices come from.
class Dice {
public:
    virtual ~Dice() = default;
    // A number from 0 to n - 1 (n >= 1).
    virtual quint32 Below(quint32 n) = 0;
    bool Chance(int percent) { return int(Below(100)) < percent; }
};

class SeededDice : public Dice {
public:
    explicit SeededDice(quint32 seed)
        : m_engine(seed)
    {
    }
    quint32 Below(quint32 n) override { return quint32(m_engine() % n); }

private:
    std::mt19937 m_engine;
};

// A fuzzer's bytes, one or two a choice; once they run out every choice is 0.
class ByteDice : public Dice {
public:
    ByteDice(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    quint32 Below(quint32 n) override
    {
        quint32 v = 0;
        for (quint32 range = 1; range < n && m_at < m_size; range <<= 8)
            v = (v << 8) | m_data[m_at++];
        return v % n;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Runs one batch; empty when everything that must hold held, else what did
// not, with the batch's story.
QString RunBatch(Dice &dice);

} // namespace LinkProperty
