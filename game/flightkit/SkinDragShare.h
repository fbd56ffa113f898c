#pragma once

#include <bit>
#include <cstdint>

#include "game/flightkit/AerofoilDesign.h"

namespace sortie {

// The skin-friction terms and the cut-off's Mach term as the surfaces' force analyses work them out in turn, kept
// for the next surface that asks for the same numbers: a surface and its mirror image in straight flight read the
// same flow at the same chords, so the second finds every term the first worked out. Each value is kept with the
// bits of what it was worked out from and given back only for those, so it is the value the formula gives.
class SkinDragShare {
public:
    // The one of the calling thread (surfaces flown in one thread share it).
    static SkinDragShare& ThisThread();

    // AerofoilDesign::EstimateSkinDragTerms(re).
    AerofoilDesign::SkinDragTerms Terms(double re) {
        Entry& e = Slot(re);
        if (e.kind != Kind::Whole || e.key != std::bit_cast<std::uint64_t>(re)) {
            const AerofoilDesign::SkinDragTerms terms = AerofoilDesign::EstimateSkinDragTerms(re);
            e = {std::bit_cast<std::uint64_t>(re), terms.root, terms.tip, Kind::Whole};
        }
        return {e.root, e.tip};
    }
    // AerofoilDesign::EstimateRootSkinDragTerm(re), the root of the terms at re.
    double RootTerm(double re) {
        Entry& e = Slot(re);
        if (e.kind == Kind::Empty || e.key != std::bit_cast<std::uint64_t>(re))
            e = {std::bit_cast<std::uint64_t>(re), AerofoilDesign::EstimateRootSkinDragTerm(re), 0.0, Kind::Root};
        return e.root;
    }
    // AerofoilDesign::ReCutoffMachPower(mach).
    double MachPower(double mach) {
        if (std::bit_cast<std::uint64_t>(mach) != machKey_ || !haveMach_) {
            machPower_ = AerofoilDesign::ReCutoffMachPower(mach);
            machKey_ = std::bit_cast<std::uint64_t>(mach);
            haveMach_ = true;
        }
        return machPower_;
    }

private:
    enum class Kind : std::uint8_t { Empty, Root, Whole };
    struct Entry {
        std::uint64_t key = 0;
        double root = 0.0, tip = 0.0;
        Kind kind = Kind::Empty;
    };
    static constexpr int kSlotBits = 6;
    // By the number's bits, spread over the slots (neighbouring numbers differ in their low bits).
    Entry& Slot(double re) {
        return entries_[(std::bit_cast<std::uint64_t>(re) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    }

    Entry entries_[1 << kSlotBits];
    std::uint64_t machKey_ = 0;
    double machPower_ = 1.0;
    bool haveMach_ = false;
};

}  // namespace sortie
