// The project's own addresses: the main window's caption ends with the web
// address, and the About box shows and opens both. Kept here and nowhere else.
#pragma once

// The web site's host name, which the About box's link shows (the whole
// address is too wide for it), and the address the link opens.
#define QUORVEL_WEB_HOST "quorvel.example.org"
#define QUORVEL_WEB_ADDRESS "https://" QUORVEL_WEB_HOST "/"
#define QUORVEL_MAIL_ADDRESS "quorvel@example.org"
