// Job descriptions are plain values: fresh defaults, stored unchanged, tasks kept in order.
#include "job_description.h"

#include <gtest/gtest.h>

TEST(JobDescription, FreshTaskHasTheDocumentedDefaults)
{
    JobBuilderImpl job;
    QSharedPointer<IJobTask> task = job.AddTask("front");
    EXPECT_EQ(task->GetName(), "front");
    EXPECT_EQ(task->GetWidth(), 0.0f);
    EXPECT_EQ(task->GetHeight(), 0.0f);
    // Draft starts out true, so a job that wants the opposite has to call SetDraft(false), as the
    // second task of the golden job does.
    EXPECT_TRUE(task->GetDraft());
    EXPECT_EQ(task->GetDpi(), 72);
    EXPECT_FALSE(task->GetHasCamera());
    EXPECT_FALSE(task->GetDepthOfField());
    EXPECT_TRUE(task->GetRenderer().isEmpty());
    EXPECT_TRUE(task->GetScript().isEmpty());
    EXPECT_TRUE(task->GetOutput().isEmpty());
    EXPECT_EQ(task->GetRotationH(), 0.0f);
    EXPECT_EQ(task->GetFov(), 0.0f);
    const TVec3<float> center = task->GetCenter();
    EXPECT_EQ(center.x, 0.0f);
    EXPECT_EQ(center.y, 0.0f);
    EXPECT_EQ(center.z, 0.0f);
}

TEST(JobDescription, ValuesAreStoredWithoutClamping)
{
    JobBuilderImpl job;
    QSharedPointer<IJobTask> task = job.AddTask("t");
    task->SetRotation(30.0f, -10.0f);
    task->SetWidth(640.5f);
    // The description checks no range: a height of -3 and a dpi of 100000 come back as they went
    // in, so any limit has to be applied where the values are used.
    task->SetHeight(-3.0f);
    task->SetDpi(100000);
    task->SetCenter({1.0f, -2.0f, 3.5f});
    EXPECT_EQ(task->GetRotationH(), 30.0f);
    EXPECT_EQ(task->GetRotationV(), -10.0f);
    EXPECT_EQ(task->GetWidth(), 640.5f);
    EXPECT_EQ(task->GetHeight(), -3.0f);
    EXPECT_EQ(task->GetDpi(), 100000);
    EXPECT_EQ(task->GetCenter().z, 3.5f);
}

TEST(JobDescription, TasksWithTheSameNameAreBothKeptInOrder)
{
    JobBuilderImpl job;
    QSharedPointer<IJobTask> first = job.AddTask("same");
    QSharedPointer<IJobTask> second = job.AddTask("same");
    // The outputs are set only after both tasks were added, so finding them through Tasks() shows
    // that the builder lists the very objects it handed out, not copies.
    first->SetOutput("a.png");
    second->SetOutput("b.png");
    ASSERT_EQ(job.Tasks().size(), 2);
    EXPECT_EQ(job.Tasks()[0]->GetOutput(), "a.png");
    EXPECT_EQ(job.Tasks()[1]->GetOutput(), "b.png");
}

TEST(JobDescription, TaskOutlivesItsBuilderWhileTheCallerHoldsIt)
{
    // Declared outside the block so that it outlives the builder; after the inner brace this
    // shared pointer has to keep the task alive by itself.
    QSharedPointer<IJobTask> task;
    {
        JobBuilderImpl job;
        task = job.AddTask("kept");
    }
    EXPECT_EQ(task->GetName(), "kept");
}
