#pragma once
/// Reads members of one JSON object from outside input (replay files) with every value checked:
/// the right type, finite, inside the range given. The first failure leaves its reason in `error`.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

class JsonReader {
 public:
  /// `j` must outlive the reader; `what` names the object in messages ("event 12").
  JsonReader(const nlohmann::json& j, std::string what, std::string& error);

  bool IsObject();
  bool Has(const char* key) const;
  bool Int64(const char* key, std::int64_t min, std::int64_t max, std::int64_t& out);
  bool Int(const char* key, int min, int max, int& out);
  bool Uint64(const char* key, std::uint64_t& out);
  bool Number(const char* key, double min, double max, double& out);
  bool Float(const char* key, float min, float max, float& out);
  bool Bool(const char* key, bool& out);
  bool String(const char* key, std::size_t maxBytes, std::string& out);
  /// Sets the error "<what>: <message>" and returns false.
  bool Fail(const std::string& message);

 private:
  const nlohmann::json* Member(const char* key);
  const nlohmann::json& j_;
  std::string what_;
  std::string& error_;
};
