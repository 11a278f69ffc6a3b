#pragma once

class VerdaxGameManager;

/// The game manager's screen events bound to the screens: the in-game screen as a run starts, the offer of
/// one more chance, and the game-over screen in the in-game screen's place at the end of the game-over delay.
void bindGameScreens(VerdaxGameManager& manager);
