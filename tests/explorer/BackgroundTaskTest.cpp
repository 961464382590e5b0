// Work off the GUI thread: what it says of its progress reaches the future.
#include "explorer/models/BackgroundTask.h"

#include <gtest/gtest.h>

namespace {

TEST(BackgroundTasks, NameTheStageThatFollowsTheMeasuredWork)
{
    QFuture<explorer::TaskOutcome<int>> future =
        explorer::StartTask<int>([](const emd::Progress& progress, const explorer::TaskStage& stage) {
            progress(10, 10);
            stage(QStringLiteral("Diagnosing"));
            return 7;
        });
    future.waitForFinished();
    EXPECT_EQ(future.progressText(), "Diagnosing");
    ASSERT_EQ(future.resultCount(), 1);
    EXPECT_EQ(future.result().value, 7);
}

} // namespace
