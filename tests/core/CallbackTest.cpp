/*
 * Checks the order in which Callback runs its listeners and what happens when they change the list
 * during a call. Each test adds lambdas that record into locals, calls Invoke and compares the
 * record. Add returns the id that Remove takes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Callback.h"

using namespace hurtle;

TEST(CallbackTest, RunsInOrderAdded) {
  Callback<int> cb;
  std::vector<int> seen;
  cb.Add([&](int v) { seen.push_back(v * 1); });
  cb.Add([&](int v) { seen.push_back(v * 10); });
  cb.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(CallbackTest, ChangesDuringACallAreSafe) {
  Callback<> cb;
  std::vector<char> seen;
  // Captured by reference because a listener's id is known only once its Add has returned.
  CallbackId b = 0, self = 0;
  cb.Add([&] {
    seen.push_back('a');
    cb.Remove(b);                                   // removed later listener: not called now
    cb.Add([&] { seen.push_back('n'); });           // added listener: waits for the next call
  });
  b = cb.Add([&] { seen.push_back('b'); });
  self = cb.Add([&] {
    seen.push_back('s');
    cb.Remove(self);                                // removing itself while running
  });
  cb.Invoke();
  EXPECT_EQ(seen, (std::vector<char>{'a', 's'}));
  seen.clear();
  cb.Invoke();
  // The first n runs now, while the second, added during this call, waits.
  EXPECT_EQ(seen, (std::vector<char>{'a', 'n'}));
  EXPECT_EQ(cb.Count(), 3u);  // a, and the two n's it added
}

TEST(CallbackTest, EmptyCallbackDoesNothingAndRemoveIsIdempotent) {
  Callback<> cb;
  EXPECT_TRUE(cb.Empty());
  cb.Invoke();
  int n = 0;
  CallbackId id = cb.Add([&] { ++n; });
  cb.Remove(id);
  cb.Remove(id);
  cb.Remove(12345);
  cb.Invoke();
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(cb.Empty());
}
