// The rules turn a cobra by the clock alone; the screen shows the turn with the shipped turning
// effect. Both must agree on the facing at every millisecond, or a click would strike where the
// cobra does not look.
#include <gtest/gtest.h>

#include <cmath>

#include "app/effects/ScreenEffects.h"
#include "app/play/PlayEffects.h"
#include "core/Random.h"
#include "resources/FileFolder.h"
#include "rules/Board.h"

namespace {

#ifdef TERVOLIN_GAME_FOLDER
// The facing the effect's particle shows: its "Rotation".
int ShownFacing(const TKelParticleEffect& effect) {
    const TKelParticle& particle = *effect.GetSystem(0)->Particles.front();
    const TKelParticleParams* rotation = particle.GetParamRecord(particle.IndexOfParam("Rotation"));
    return int(std::nearbyint(rotation->Value[0]));
}

TEST(CobraTurnTest, TheRulesFacingIsTheOneTheTurningEffectShows) {
    TFileFolder archive = TFileFolder::Open(std::string(TERVOLIN_GAME_FOLDER) + "/game.zxc");
    ASSERT_EQ(archive.LastError(), "");
    TKelRandom random(1);
    std::unique_ptr<TKelParticleEffect> effect =
        LoadEffectEntry(archive, ObjectEffectFile(fkCobra), &random);
    ASSERT_TRUE(effect);
    const uint32_t start = 7000;
    StartEffect(*effect, start);
    EXPECT_EQ(ShownFacing(*effect), CobraFacing(0));  // before the first update
    for (uint32_t age = 0; age <= 33000; ++age) {
        effect->Update(start + age);
        ASSERT_EQ(ShownFacing(*effect), CobraFacing(age)) << age;
    }
}
#endif

}  // namespace
