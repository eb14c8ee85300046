#pragma once

#include <QString>

// The About window's two links, in one place.
namespace AboutLinks {

// The maker's web site, shown by its host name.
inline const QString kMakerSiteUrl = QStringLiteral("https://orvelle.example/");
inline const QString kMakerSiteText = QStringLiteral("orvelle.example");

// The donation page (PayPal); the account is a placeholder until there is one.
inline const QString kDonationUrl = QStringLiteral("https://www.paypal.com/donate/?hosted_button_id=ORVELLE-PLACEHOLDER");
inline const QString kDonationShortText = QStringLiteral("paypal.com/donate");

} // namespace AboutLinks
