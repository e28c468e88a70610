// Pool rules shared by every launcher: fixed copies, first inactive in creation order, nothing
// taken when all are active, never grows.
#include "attack_fixture.h"

namespace rubble::test {
namespace {

class PoolTest : public AttackFixture {};

TEST_F(PoolTest, FillMakesInactiveNamedCopiesInCreationOrder) {
  SceneObject& t = engine.CreateObject("Shell");
  ObjectPool pool;
  FillPool(pool, t, 3, PoolNaming::AppendIndex);
  ASSERT_EQ(pool.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(pool[static_cast<std::size_t>(i)]->ActiveSelf());
    EXPECT_EQ(pool[static_cast<std::size_t>(i)]->Name(), "Shell" + std::to_string(i));
  }
}

TEST_F(PoolTest, TakesFirstInactiveAndNothingWhenAllActive) {
  SceneObject& t = engine.CreateObject("Shell");
  ObjectPool pool;
  FillPool(pool, t, 3);
  EXPECT_EQ(FirstInactive(pool), pool[0].Get());
  pool[0]->SetActive(true);
  EXPECT_EQ(FirstInactive(pool), pool[1].Get());
  pool[2]->SetActive(true);
  EXPECT_EQ(FirstInactive(pool), pool[1].Get());
  pool[1]->SetActive(true);
  EXPECT_EQ(FirstInactive(pool), nullptr);
  EXPECT_EQ(ActiveCount(pool), 3);
  // A copy that returns (deactivates) is the one taken next, though later copies exist.
  pool[0]->SetActive(false);
  EXPECT_EQ(FirstInactive(pool), pool[0].Get());
  EXPECT_EQ(pool.size(), 3u);
}

}  // namespace
}  // namespace rubble::test
