// Every test of this program runs in one offscreen session, opened before the
// first test so that fixtures may hold forms as members.
#include "OffscreenSession.h"

namespace {

class OffscreenEnvironment : public testing::Environment {
public:
    void SetUp() override { StartOffscreenSession(); }
};

testing::Environment* const Session = testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

} // namespace
