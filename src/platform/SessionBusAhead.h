#pragma once
#include <thread>

// Connects to the desktop's session bus on a thread of its own while the window is built.
// Qt's accessibility bridge connects to that bus when the first control shows or changes,
// and the window's thread waits for the connection: with no bus address set, that is a
// launcher process started and waited for. Connected here meanwhile, the window finds the
// connection made. The end waits for the connection, so none is being made as Qt ends.
class SessionBusAhead {
public:
    SessionBusAhead();
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead &) = delete;
    SessionBusAhead &operator=(const SessionBusAhead &) = delete;

private:
    std::thread m_connecting;
};
