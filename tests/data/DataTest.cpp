#include <gtest/gtest.h>

#include "platform/data/Data.h"

using namespace hurtle;

TEST(DataTest, JsonRoundTripKeepsOrderAndKinds) {
  Data d;
  std::string error;
  ASSERT_TRUE(Data::Parse(R"({"b": 1, "a": [true, 2.5, "Привет", null], "c": {}})", d, error)) << error;
  ASSERT_TRUE(d.isObject());
  EXPECT_EQ(d.items()[0].first, "b");
  EXPECT_TRUE(d.find("b")->isInt());
  EXPECT_EQ((*d.find("a"))[2].asString(), "Привет");
  Data again;
  ASSERT_TRUE(Data::Parse(d.ToJson(), again, error));
  EXPECT_EQ(again, d);
}

TEST(DataTest, ParseErrorNamesLineAndColumn) {
  Data d;
  std::string error;
  EXPECT_FALSE(Data::Parse("{\n  \"a\": 1,\n  \"b\": }\n", d, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}
