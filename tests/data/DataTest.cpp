/*
 * Checks the JSON reader and writer behind Data: what survives a round trip, how a syntax error is
 * located, and how deep nesting may go. Each test parses text into its own Data and inspects
 * either the value or the error text.
 */
#include <gtest/gtest.h>

#include <string>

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
  // Equality after writing and reading again covers kinds as well as values, so 1 must come back
  // as an integer and null as null.
  ASSERT_TRUE(Data::Parse(d.ToJson(), again, error));
  EXPECT_EQ(again, d);
}

TEST(DataTest, ParseErrorNamesLineAndColumn) {
  Data d;
  std::string error;
  EXPECT_FALSE(Data::Parse("{\n  \"a\": 1,\n  \"b\": }\n", d, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// Every reader of Data recurses once per level: a file of brackets must be refused, not overflow the stack.
TEST(DataTest, NestingIsBoundedAndNamesWhereItWentTooDeep) {
  // Each repetition of open can add more than one level. The object-and-array piece has 7
  // characters and two levels, so 128 repetitions fill 256 levels in 896 characters, and the next
  // brace, at column 897, is the one refused.
  auto nested = [](int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  struct Case {
    const char* what;
    std::string json;
    const char* error;  // a piece of the message, or nullptr when it parses
  } cases[] = {
      {"arrays at the limit", nested(256, "[", "]"), nullptr},
      {"one array more", nested(257, "[", "]"), "line 1, column 257: nested more than 256 levels deep"},
      {"a hundred thousand arrays", nested(100000, "[", "]"), "nested more than 256 levels deep"},
      {"objects and arrays", nested(200, "{\"a\": [", "]}"), "line 1, column 897: nested more than 256"},
      {"brackets inside strings", "[\"" + std::string(5000, '[') + "\\\"{{\"]", nullptr},
  };
  for (const Case& c : cases) {
    Data d;
    std::string error;
    const bool parsed = Data::Parse(c.json, d, error);
    if (!c.error) {
      EXPECT_TRUE(parsed) << c.what << ": " << error;
    } else {
      EXPECT_FALSE(parsed) << c.what;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
  }
}
