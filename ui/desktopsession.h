#pragma once

namespace tarvelin {

// Guards the making of the window's application. Without a display Qt
// prints its reasons and aborts with a core dump; while this object lives,
// that failure ends the program with status 1 and one line saying that the
// window needs a desktop session (with Qt's reasons after it when a display
// was named but could not be used). Qt's other messages meanwhile are held
// and passed on when the object goes.
class DesktopSessionCheck
{
public:
    DesktopSessionCheck();
    ~DesktopSessionCheck();
    DesktopSessionCheck(const DesktopSessionCheck &) = delete;
    DesktopSessionCheck &operator=(const DesktopSessionCheck &) = delete;
};

} // namespace tarvelin
