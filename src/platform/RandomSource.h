#pragma once

// Uniform fractions 0 <= r < 1, behind an interface so tests can script the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double fraction() = 0;
};

class SystemRandom final : public RandomSource {
public:
    double fraction() override;
};
