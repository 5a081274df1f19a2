// The one error content loading raises: it names the file and the field at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace tw {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, const std::string& message)
      : std::runtime_error(file + ": " + (field.empty() ? "" : field + ": ") + message),
        file_(std::move(file)),
        field_(std::move(field)) {}
  const std::string& File() const { return file_; }
  const std::string& Field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};

}  // namespace tw
