/*
 * Makes the swing repeat by re-arming it at each landing.
 */
#include "screens/Pulsate.h"

void Pulsate::onEnable() {
    GUIEffect::onStart();
    setIsFinished(true);
}

void Pulsate::landed() { reachedMaxDilatation = false; }
