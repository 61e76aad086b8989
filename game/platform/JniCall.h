// The account reports of the application shell (the Java class com.core.JniCall): a login
// with the user id and the save document it delivers, and a logout. The shell may report
// from any thread, so the work is handed to the frame loop and applied at its next task
// point; the title screen polls the outcome, so nothing needs it sooner.
#pragma once

#include <string>

class JniCall {
public:
    static void loginSuccess(int uid, std::string data);
    static void loginOut();
};
