// The body follow's kernels for the baseline processor: four lanes with SSE2 (every x86-64
// processor), scalar lanes without it. The eight-lane ones are in chain_pass_avx2.cpp.
#include "game/worm/chain_pass.h"

#include "game/worm/chain_kernels.h"

namespace game::chain_kernels {

void PullStretch(float* points, int from, int to, float spacing, float spacing2) {
    PullStretchScalar(points, from, to, spacing, spacing2);
}

#if defined(__SSE2__)
// Two groups of four lanes: eight chains side by side.
void PullChains(std::span<MassManager* const> chains) { BatchPull<Lanes4, 2>().Run(chains); }
#else
void PullChains(std::span<MassManager* const> chains) { BatchPull<Lanes1, 8>().Run(chains); }
#endif

#if defined(WRIGGLE_VECTOR_PASSES)
int PlaceSegments4(TurnPass& pass, int k) { return PlaceSegments<Lanes4, true>(pass, k); }
#endif

}  // namespace game::chain_kernels
