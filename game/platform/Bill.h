// The device report of the application shell (the Java class com.qvx.bill.Bill): a slow
// device, which slows the battle's units down. Applied on the frame loop like the account
// reports, since the battle reads the factor there.
#pragma once

class Bill {
public:
    static void setVersionLow();
};
