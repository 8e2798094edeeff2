#pragma once

// Fills the game in play with the whole pool of bullets: spread over the
// arena on a fixed pseudo-random pattern, at rest and clear of every active
// player's start, so that none leaves the play area and nobody dies during a
// run. The spawners are held back, since their volleys would end the game.
void fillArenaWithBullets();
