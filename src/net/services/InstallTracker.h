#pragma once

#include <QVariant>
#include <memory>

class InstallReferrerExtension;

// Reads the install-attribution parameters that the install-referrer extension keeps.
class InstallTracker
{
public:
    InstallTracker() = delete;

    // The extension is present and the runtime's manufacturer text names Android.
    static bool isSupported();
    // The install parameters (a map), or an invalid QVariant.
    static QVariant getParams();

    // The attribution fields of the social login and the account creation: "AFID" and
    // "AFAID" of the parameters as 32-bit whole numbers, each 0 unless supported and
    // present and readable as a number.
    struct Attribution {
        int affiliateId = 0;
        int artifactId = 0;
    };
    static Attribution attribution();

    static InstallReferrerExtension *extension();
    static void setExtension(std::unique_ptr<InstallReferrerExtension> ext);
};
