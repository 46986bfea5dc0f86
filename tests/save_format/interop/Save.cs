// The save record as a C# class with the same ten public fields. Compiled
// into the Mono interop peer (SaveInterop.cs) and the Mono benchmark
// (bench/save_format/MonoSaveBench.cs).
using System;
using System.Collections.Generic;

[Serializable]
public class Save
{
    public int currentLevel = 1;
    public int money;
    public bool disableVib;
    public bool disableSound;
    public int currentAx;
    public int currentCar;
    public int currentMower;
    public List<bool> axesOwned = new List<bool>();
    public List<bool> carsOwned = new List<bool>();
    public List<bool> mowersOwned = new List<bool>();
}
