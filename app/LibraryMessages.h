#pragma once
/// SDL's own messages go to the developer log instead of straight to the terminal: warnings and
/// errors as they are, the rest as Debug lines (kept in the log file, off the terminal).

class LibraryMessages {
 public:
  /// Once, before SDL is started.
  static void Route();
};
