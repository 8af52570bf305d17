// The project's own addresses: the main window's caption ends with the web
// address, and the About box shows and opens both. Kept here and nowhere else.
#pragma once

#define QUORVEL_WEB_ADDRESS "https://quorvel.example.org/"
#define QUORVEL_MAIL_ADDRESS "quorvel@example.org"
